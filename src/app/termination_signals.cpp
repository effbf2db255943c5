#include "app/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>

namespace korvel::app {

namespace {

// A signal handler may do almost nothing: it writes one byte into a socket pair, and the
// event loop reads it and closes the window as an ordinary event.
int signalSocket[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalSocket[0], &byte, 1);
    errno = saved;
}

}  // namespace

void closeOnTerminationSignals(QWidget& mainWindow, std::function<void()> afterClose) {
    if (signalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSocket) != 0) return;
    auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, &mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, &mainWindow,
                     [&mainWindow, afterClose = std::move(afterClose)] {
                         char byte = 0;
                         [[maybe_unused]] const ssize_t n = ::read(signalSocket[1], &byte, 1);
                         mainWindow.close();
                         if (afterClose) afterClose();
                     });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

}  // namespace korvel::app
