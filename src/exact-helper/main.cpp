// tarnel-exact: solves one linear program in exact rational arithmetic with
// QSopt_ex. The program (the text of core/exact/ExactProtocol.h) comes on
// stdin, the answer goes to stdout; nothing else is read or written but
// QSopt_ex's own messages on stderr.
//
// It runs as a process of its own because QSopt_ex cannot be stopped once it
// solves and swaps GMP's memory functions for the whole process. The program
// that starts it enforces the time limit; "--seconds S" adds a limit of the
// helper's own (SIGALRM after S seconds), so no helper outlives a program
// that died meanwhile by long.
//
// Exit status: 0 with an answer on stdout (its status may be "failed"),
// 2 for a malformed program or wrong arguments, 1 when stdin or stdout fail.
#include <gmp.h>
#include <signal.h>
#include <unistd.h>

extern "C" {
#include <qsopt_ex/exact.h>
}

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exact-helper/QsoptSolve.h"

namespace {

bool ReadAll(int fd, std::string& text) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > tarnel::kExactLpMaxBytes) return false;
  }
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// Everything that holds a GMP number lives in here, between QSexactStart and
// QSexactClear.
int Run(int answer_fd) {
  std::string input;
  if (!ReadAll(STDIN_FILENO, input)) {
    std::fputs("tarnel-exact: cannot read the program\n", stderr);
    return 1;
  }
  std::string why;
  const std::optional<tarnel::ExactLpProgram> lp = tarnel::ReadExactLp(input, &why);
  if (!lp) {
    std::fprintf(stderr, "tarnel-exact: malformed program: %s\n", why.c_str());
    return 2;
  }
  input.clear();
  input.shrink_to_fit();
  const tarnel::ExactLpAnswer answer = tarnel::SolveWithQsopt(*lp);
  return WriteAll(answer_fd, tarnel::WriteExactLpAnswer(answer)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) {
    char* end = nullptr;
    const long seconds = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || seconds < 1 || seconds > 86400) return 2;
    signal(SIGALRM, SIG_DFL);
    alarm(static_cast<unsigned>(seconds));
  } else if (argc != 1) {
    std::fputs("usage: tarnel-exact [--seconds S] < PROGRAM > ANSWER\n", stderr);
    return 2;
  }
  // The answer gets a descriptor of its own; stdout becomes stderr, so that
  // nothing the library prints can mix with it.
  const int answer_fd = dup(STDOUT_FILENO);
  if (answer_fd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
  QSexactStart();
  const int status = Run(answer_fd);
  QSexactClear();
  close(answer_fd);
  return status;
}
