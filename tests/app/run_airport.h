#pragma once
// Runs an airport executable as a child process for the tests of tests/app:
// its exit status, standard output and standard error, with extra
// environment entries, and the data folder the tests give it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace airport_test {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `exe` with `args` and extra environment entries ("K=V").
inline Result RunExecutable(const std::string& exe, const std::vector<std::string>& args,
                            const std::vector<std::string>& env = {}) {
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() / ("airport_exe_" + std::to_string(getpid()) +
                                                      "_" + std::to_string(counter++));
    fs::create_directories(dir);
    std::vector<std::string> argStore{exe};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore(env);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const auto& o : env) overridden = overridden || o.rfind(key, 0) == 0;
        if (!overridden) envStore.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid;
    Result r;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    fs::remove_all(dir);
    return r;
}

// The executable of this build.
inline Result RunAirport(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}) {
    return RunExecutable(AIRPORT_EXE, args, env);
}

}  // namespace airport_test
