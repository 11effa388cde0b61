#pragma once
// Runs an airport executable as a child process for the tests of tests/app:
// its exit status, standard output and standard error, with extra
// environment entries, and the data folder the tests give it. A Child is
// one left running, to be killed or held still, optionally as another user.

#include <fcntl.h>
#include <signal.h>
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

// A running executable whose output goes to files in its own scratch folder.
class Child {
public:
    // `uid` >= 0 runs it as that user (and its group), for a folder the
    // user cannot write; the caller must be root then.
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
          int uid = -1) {
        static int counter = 0;
        scratch_ = fs::temp_directory_path() /
                   ("airport_exe_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(scratch_);
        if (uid >= 0) fs::permissions(scratch_, fs::perms::all);
        std::vector<std::string> argStore{AIRPORT_EXE};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<std::string> envStore(env);
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string key = entry.substr(0, entry.find('=') + 1);
            bool overridden = false;
            for (const auto& o : env) overridden = overridden || o.rfind(key, 0) == 0;
            if (!overridden) envStore.push_back(entry);
        }
        std::vector<char*> argv, envp;
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (scratch_ / "out").string(), err = (scratch_ / "err").string();
        pid_ = fork();
        if (pid_ == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
            if (uid >= 0 &&
                (setgid(static_cast<gid_t>(uid)) != 0 || setuid(static_cast<uid_t>(uid)) != 0))
                _exit(126);
            execve(AIRPORT_EXE, argv.data(), envp.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    void Kill() { kill(pid_, SIGKILL); }
    // Waits for the end; the output read so far.
    Result Wait() {
        Result r;
        if (!reaped_) {
            int status = 0;
            waitpid(pid_, &status, 0);
            reaped_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        r.status = status_;
        r.out = ReadFile(scratch_ / "out");
        r.err = ReadFile(scratch_ / "err");
        return r;
    }

private:
    fs::path scratch_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
};

// Runs the executable of this build to its end as the user `uid` (the
// caller must be root), for a folder that user cannot write.
inline Result RunAirportAs(int uid, const std::vector<std::string>& args,
                           const std::vector<std::string>& env = {}) {
    return Child(args, env, uid).Wait();
}

}  // namespace airport_test
