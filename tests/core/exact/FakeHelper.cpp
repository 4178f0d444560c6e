// A stand-in for tarnel-exact in the launcher's tests. Started through a
// link named fake-MODE it does MODE whatever it reads; else the first word
// on stdin says what it does:
//   sleep    reads the rest, then sleeps until killed
//   hang     sleeps without reading stdin (the program never gets through)
//   garbage  answers with text that is no answer
//   crash    aborts
//   exit3    exits with status 3 after a valid-looking answer
//   answer   writes everything after the word back as its answer
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

int main(int /*argc*/, char** argv) {
  std::string word;
  const std::string name = argv[0];
  const size_t at = name.rfind("/fake-");
  if (at != std::string::npos) {
    word = name.substr(at + 6);
  } else if (!(std::cin >> word)) {
    return 1;
  }
  if (word == "hang") {
    for (;;) pause();
  }
  std::string rest((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (word == "sleep") {
    for (;;) pause();
  }
  if (word == "garbage") {
    std::cout << "tarnel-exact-answer 1\nstatus optimal\nobjective 1/0\nend\n";
    return 0;
  }
  if (word == "crash") std::abort();
  if (word == "exit3") {
    std::cout << "tarnel-exact-answer 1\nstatus infeasible\nend\n";
    return 3;
  }
  if (word == "answer") {
    std::cout << rest.substr(rest.find_first_not_of(" \n"));
    return 0;
  }
  return 1;
}
