// Runs the built tarnel-cli in a child process and captures what it prints.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarnel::testing {

struct CliResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program under test: the built one, or the copy TARNEL_CLI names (the
// runs as an ordinary user, tests/run-as-user.sh).
inline std::string CliProgram() {
  const char* copy = std::getenv("TARNEL_CLI");
  return copy != nullptr && *copy != '\0' ? copy : TARNEL_CLI;
}

// How a run differs from the plain one.
struct CliOptions {
  std::vector<std::string> Environment;  // "NAME=VALUE" added to the fixed locale
  bool OneStream = false;  // stderr goes where stdout goes (Out holds both, Err is empty)
};

// The child gets a fixed locale so the decimal symbol is ".", whatever the
// environment of the test run says. A run that does not end within two minutes
// is killed (its ExitCode is -1), so a program that blocks fails its test
// rather than hanging the suite.
inline CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                        const CliOptions& options = {}) {
  const std::filesystem::path out = scratch / "cli-stdout";
  const std::filesystem::path err = scratch / "cli-stderr";
  const std::string program = CliProgram();
  std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
  environment.insert(environment.end(), options.Environment.begin(), options.Environment.end());
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (!freopen(out.c_str(), "wb", stdout)) _exit(127);
    if (options.OneStream ? dup2(fileno(stdout), fileno(stderr)) < 0
                          : !freopen(err.c_str(), "wb", stderr)) {
      _exit(127);
    }
    alarm(120);  // survives the exec
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  CliResult result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.ExitCode = WEXITSTATUS(status);
  }
  result.Out = ReadText(out);
  result.Err = options.OneStream ? std::string() : ReadText(err);
  return result;
}

// Lines joined as the program prints them: each one ends in a line feed.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace tarnel::testing
