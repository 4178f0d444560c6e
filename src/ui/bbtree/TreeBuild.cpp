#include "ui/bbtree/TreeBuild.h"

#include <QMetaObject>
#include <utility>
#include <vector>

#include "core/integer/IntegerSolve.h"

namespace tarnel {

std::shared_ptr<const TreeData> BuildTreeData(const ModelStore& store, SolveProgress* progress) {
  auto data = std::make_shared<TreeData>();
  data->Store = store;
  std::vector<NodeLogEntry> log;
  IntegerOptions options;
  options.Log = [&log](const NodeLogEntry& entry) { log.push_back(entry); };
  static_cast<void>(SolveInteger(data->Store, data->State, progress, options));
  data->Tree = BuildBranchTree(std::move(log));
  data->Layout = LayOutTree(data->Tree);
  return data;
}

TreeBuild::TreeBuild(QObject* parent) : QObject(parent) {}

TreeBuild::~TreeBuild() {
  Cancel();
  Join();
}

void TreeBuild::Join() {
  if (worker_.joinable()) worker_.join();
}

void TreeBuild::Cancel() {
  ++generation_;
  running_ = false;
  if (progress_) progress_->CancelRequested.store(true, std::memory_order_relaxed);
}

void TreeBuild::Start(const ModelStore& store) {
  Cancel();
  Join();
  auto job_store = std::make_shared<ModelStore>(store);
  progress_ = std::make_shared<SolveProgress>();
  running_ = true;
  const uint64_t generation = generation_;
  worker_ = std::thread([this, generation, job_store, progress = progress_] {
    std::shared_ptr<const TreeData> data = BuildTreeData(*job_store, progress.get());
    // Delivered on the GUI thread; dropped there when a newer build started
    // or this one was cancelled (the destructor joins before this object
    // goes, and a queued call to a deleted object is discarded).
    QMetaObject::invokeMethod(
        this,
        [this, generation, data] {
          if (generation != generation_) return;
          running_ = false;
          emit Finished(data);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tarnel
