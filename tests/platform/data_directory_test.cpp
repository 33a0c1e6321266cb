/*
 * Checks which folder WindowsDir() picks for different settings of two environment variables, each
 * held by a scoped guard that puts the old value back before the next case runs.
 */
#include "platform/data_directory.h"

#include <gtest/gtest.h>

#include <QDir>

namespace kugidama::platform {
namespace {

// Sets (or, for nullptr, removes) an environment variable for the life of the object.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so had_
        // decides whether to restore or remove.
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(WindowsDir, ChoosesTheFirstSetPlace) {
    // An empty value counts as unset: "" with "/xdg" gives "/xdg/kugidama", while a set
    // KUGIDAMA_DIR is used without a subfolder.
    const struct {
        const char* kugidamaDir;
        const char* xdgConfigHome;
        QString expected;
    } cases[] = {
        {"/data/kugi", "/xdg", "/data/kugi"},
        {"", "/xdg", "/xdg/kugidama"},
        {nullptr, "/xdg", "/xdg/kugidama"},
        {nullptr, "", QDir::homePath() + "/.config/kugidama"},
        {nullptr, nullptr, QDir::homePath() + "/.config/kugidama"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment dir("KUGIDAMA_DIR", c.kugidamaDir);
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(WindowsDir(), c.expected) << (c.kugidamaDir ? c.kugidamaDir : "(unset)") << ' '
                                            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
}

}  // namespace
}  // namespace kugidama::platform
