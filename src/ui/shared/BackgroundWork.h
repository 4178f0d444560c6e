// Long work of a window, off the GUI thread. Start hands the work to Qt's
// thread pool with a stop request of its own (a SolveProgress: its Stop()
// token for the explanations and the replay, the whole link for a solve)
// and, when it has a result, hands that to `done` on the GUI thread. Starting again, Cancel and
// destroying the owner ask the work under way to stop and return at once: nothing on the GUI thread
// ever waits for a worker. A worker still running after that finishes on its own (it holds copies
// of what it reads, never the window) and its result is dropped.
//
// The work returns std::nullopt when it stopped on the request; done is not
// called then.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/solver/Solve.h"

namespace tarnel {

class BackgroundWork : public QObject {
 public:
  explicit BackgroundWork(QObject* owner) : QObject(owner) {}
  ~BackgroundWork() override { Cancel(); }

  template <typename Result>
  void Start(std::function<std::optional<Result>(SolveProgress&)> work,
             std::function<void(Result&&)> done) {
    Cancel();
    auto stop = std::make_shared<SolveProgress>();
    current_ = stop;
    QPointer<BackgroundWork> self(this);
    QThreadPool::globalInstance()->start(
        [self, stop, work = std::move(work), done = std::move(done)]() mutable {
          std::optional<Result> result = work(*stop);
          if (!result || stop->Stop().StopRequested()) return;
          auto shared = std::make_shared<Result>(std::move(*result));
          // Delivered through the application object, which outlives every
          // window; the window's fate is checked on the GUI thread.
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [self, stop, shared, done = std::move(done)] {
                if (self.isNull() || self->current_ != stop || stop->Stop().StopRequested()) return;
                self->current_.reset();
                done(std::move(*shared));
              },
              Qt::QueuedConnection);
        });
  }

  // Asks the work under way, if any, to stop, and forgets it.
  void Cancel() {
    if (current_) current_->CancelRequested.store(true, std::memory_order_relaxed);
    current_.reset();
  }

  // True from Start until done is called or the work is cancelled.
  [[nodiscard]] bool Running() const { return current_ != nullptr; }

 private:
  std::shared_ptr<SolveProgress> current_;
};

}  // namespace tarnel
