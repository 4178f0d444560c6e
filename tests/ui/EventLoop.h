// Waiting on the event loop in window tests: for a condition (with a
// deadline, never forever) and for the time one posted event takes to come
// back, which is how long the program takes to answer the user.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <limits>

namespace tarnel::testing {

// Runs the event loop until done() holds or milliseconds pass; done() at the end.
template <typename Done>
bool WaitUntil(Done done, int milliseconds = 10000) {
  const QDeadlineTimer deadline(milliseconds);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return done();
}

// Milliseconds from posting an event to its delivery by the event loop: the
// best of rounds tries, so that a loaded machine's stray delay does not count.
inline qint64 BestRoundTripMs(int rounds = 5) {
  qint64 best = std::numeric_limits<qint64>::max();
  for (int i = 0; i < rounds; ++i) {
    bool delivered = false;
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
    while (!delivered) QCoreApplication::processEvents(QEventLoop::AllEvents);
    best = std::min(best, timer.elapsed());
  }
  return best;
}

}  // namespace tarnel::testing
