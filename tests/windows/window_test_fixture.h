// What a test of one of the program's Win32 windows needs around it: a data folder of its own,
// COM for the embedded pictures' decoder, and no message left in the queue once the window is gone.
#pragma once

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include "tests/scoped_environment.h"
#include "tests/temporary_folder.h"

namespace kugidama::testing {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        com_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override {
        // A window's end asks the loop to stop; no loop runs in a test.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        if (SUCCEEDED(com_)) {
            CoUninitialize();
        }
    }

    TemporaryFolder folder_;
    ScopedEnvironment dataFolder_{"KUGIDAMA_DIR", folder_.Path().string().c_str()};
    HRESULT com_ = E_FAIL;
};

}  // namespace kugidama::testing
