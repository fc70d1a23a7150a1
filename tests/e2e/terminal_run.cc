/*
 * Runs a program on a pseudo-terminal and types answers as its prompts appear. The child quiets
 * the terminal and execs the program in the scratch folder. The parent reads the master side into
 * out and, after each read, types one answer for each prompt not yet answered. The run ends when
 * the terminal reports end of file or an error, or when nothing arrives for kQuietLimitMs, in
 * which case the child is killed.
 */
#include "terminal_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace e2e {

namespace {

constexpr int kQuietLimitMs = 30000;

// In the child, on the terminal's side: no echo, no output processing.
void quiet_terminal() {
  termios settings;
  if (tcgetattr(STDIN_FILENO, &settings) != 0) _exit(126);
  // Without ECHO, the typed answers never appear in out. Without OPOST, the "\n" the program
  // writes is not turned into "\r\n".
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) _exit(126);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes after each match, so occurrences never overlap.
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

void type(int master, const std::string& answer) {
  std::size_t sent = 0;
  while (sent < answer.size()) {
    ssize_t n = ::write(master, answer.data() + sent, answer.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    // A failed or zero-byte write abandons the rest of the answer without reporting it.
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

RunResult run_on_terminal(const std::string& program, const Scratch& dir,
                          const std::string& prompt,
                          const std::vector<std::string>& answers) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty");
  if (pid == 0) {
    quiet_terminal();
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(program.c_str(), argv);
    _exit(127);
  }
  RunResult result;
  std::size_t answered = 0;
  for (;;) {
    pollfd fds = {master, POLLIN, 0};
    int ready = poll(&fds, 1, kQuietLimitMs);
    if (ready < 0 && errno == EINTR) continue;
    // poll returns 0 when kQuietLimitMs passes with no output; the child is killed and waitpid
    // below reports status 137.
    if (ready <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    char buffer[4096];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Once the program has ended, the terminal reports EIO.
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
    // The whole output so far is searched, so a prompt split across two reads is counted once it
    // is complete. Three prompts seen with two answers typed causes the third answer to be typed.
    while (answered < answers.size() &&
           occurrences(result.out, prompt) > answered) {
      type(master, answers[answered++]);
    }
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace e2e
