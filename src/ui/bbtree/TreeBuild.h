// The branch and bound of the current integer model solved again with its
// node log, on a thread of its own, and the tree built and laid out there:
// what the tree window shows. Finished arrives on the GUI thread, unless the
// build was cancelled or a newer one started meanwhile. The GUI thread never
// waits for a build, except for the moment a cancelled one takes to stop
// (the search polls Cancel between nodes).
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <thread>

#include "core/bbtree/BranchTree.h"
#include "core/bbtree/TreeLayout.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

struct TreeData {
  ModelStore Store;   // the model as the solve left it (rows rewritten), with its outcome
  SolverState State;  // as the solve left it
  BranchTree Tree;
  TreeLayout Layout;
};

// The solve of store with its log, the tree and its layout (the work of a
// build, also for the bench).
[[nodiscard]] std::shared_ptr<const TreeData> BuildTreeData(const ModelStore& store,
                                                            SolveProgress* progress = nullptr);

class TreeBuild : public QObject {
  Q_OBJECT

 public:
  explicit TreeBuild(QObject* parent = nullptr);
  ~TreeBuild() override;
  TreeBuild(const TreeBuild&) = delete;
  TreeBuild& operator=(const TreeBuild&) = delete;

  // Builds from a copy of store; a running build is cancelled first.
  void Start(const ModelStore& store);
  // Stops a running build; its result is dropped.
  void Cancel();
  [[nodiscard]] bool Running() const { return running_; }

 signals:
  void Finished(std::shared_ptr<const tarnel::TreeData> data);

 private:
  void Join();

  std::thread worker_;
  std::shared_ptr<SolveProgress> progress_;
  uint64_t generation_ = 0;
  bool running_ = false;
};

}  // namespace tarnel
