#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace zyo::bench
{
// The plug-in reads and writes its user folders in a temporary HOME, and asks the network
// nothing; removed with everything in it when the program ends.
class TemporaryHome
{
public:
    explicit TemporaryHome (const std::string& name)
        : home (std::filesystem::temp_directory_path() / (name + "-" + std::to_string (::getpid())))
    {
        std::filesystem::create_directories (home);
        ::setenv ("HOME", home.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
        ::setenv ("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        ::unsetenv ("XDG_DOCUMENTS_DIR");
        ::setenv ("ZYO_DISABLE_UPDATE_CHECK", "1", 1);
    }

    ~TemporaryHome()
    {
        std::error_code error;
        std::filesystem::remove_all (home, error);
    }

private:
    std::filesystem::path home;
};
} // namespace zyo::bench
