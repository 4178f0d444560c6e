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

// The child gets a fixed locale so the decimal symbol is ".", whatever the
// environment of the test run says.
inline CliResult RunCli(const std::vector<std::string>& args,
                        const std::filesystem::path& scratch) {
  const std::filesystem::path out = scratch / "cli-stdout";
  const std::filesystem::path err = scratch / "cli-stderr";
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> argv_text = {TARNEL_CLI};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string locale = "LC_ALL=C.UTF-8";
    char* envp[] = {locale.data(), nullptr};
    if (!freopen(out.c_str(), "wb", stdout) || !freopen(err.c_str(), "wb", stderr)) _exit(127);
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  CliResult result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.ExitCode = WEXITSTATUS(status);
  }
  result.Out = ReadText(out);
  result.Err = ReadText(err);
  return result;
}

// Lines joined as the program prints them: each one ends in a line feed.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace tarnel::testing
