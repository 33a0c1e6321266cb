// Sets (or, for nullptr, removes) an environment variable for the life of the object; the value is
// UTF-8 text, or on POSIX any bytes. Standard library only, for the core's tests on Linux and on
// Windows alike.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace kugidama::testing {

class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = std::string(old);
        }
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    void Set(const char* value) const {
#ifdef _WIN32
        // The wide form, so the system's own environment (what GetEnvironmentVariableW reads)
        // gets the text whole; an empty value removes the variable.
        const auto wide = [](const std::string& text) {
            return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
        };
        _wputenv_s(wide(name_).c_str(), value ? wide(value).c_str() : L"");
#else
        if (value) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace kugidama::testing
