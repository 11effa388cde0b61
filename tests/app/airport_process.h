#pragma once
// The airport executable as a child process, for the app tests: start it
// with arguments and extra environment entries, optionally as another user,
// wait for it or kill it, and read what it printed.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace airport_test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Result {
    int status = -1;  // the exit status; -1 when killed by a signal
    std::string out, err;
};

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

// Runs the executable to its end.
inline Result RunAirport(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, int uid = -1) {
    return Child(args, env, uid).Wait();
}

}  // namespace airport_test
