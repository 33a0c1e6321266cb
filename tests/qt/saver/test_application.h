// The one Qt application object the saver's tests need for timers, widgets and audio.
#pragma once

#include <QApplication>

namespace kugidama::testing {

inline void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "kugidama-test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives until the test program ends
    }
}

}  // namespace kugidama::testing
