// LP and MPS import on arbitrary bytes. GLPK must neither print, abort nor
// hang; every input is either refused with a Chinese reason, or gives a store
// within the limits whose export reads back as the same store.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "core/interchange/ModelExport.h"
#include "core/interchange/ModelImport.h"

namespace tarnel::fuzz {

// One scratch file for the run (memory-backed when possible), removed at
// exit; the readers and writers are told the format, not the name.
inline const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string dir = tmpdir && *tmpdir ? tmpdir : "/tmp";
    if (!(tmpdir && *tmpdir) && access("/dev/shm", W_OK) == 0) dir = "/dev/shm";
    std::string name = dir + "/tarnel-fuzz-import-XXXXXX";
    const int fd = mkstemp(name.data());
    Check(fd >= 0, "scratch file");
    close(fd);
    return name;
  }();
  static const bool removed_at_exit = std::atexit([] { unlink(path.c_str()); }) == 0;
  (void)removed_at_exit;
  return path;
}

inline void WriteScratch(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "scratch file open");
  Check(std::fwrite(data, 1, size, file) == size, "scratch file write");
  std::fclose(file);
}

inline bool StoreWithinRules(const ModelStore& s) {
  if (s.VarCount < 1 || s.VarCount > 1000 || s.ConsCount < 1 || s.ConsCount > 1000) return false;
  if (s.CostVec.size() != static_cast<size_t>(s.VarCount) ||
      s.RhsVec.size() != static_cast<size_t>(s.ConsCount)) {
    return false;
  }
  // An all-zero objective (a feasibility model) is a model like any other.
  for (const double c : s.CostVec) {
    if (!std::isfinite(c)) return false;
  }
  for (const double r : s.RhsVec) {
    if (!std::isfinite(r)) return false;
  }
  for (const auto& column : s.CoefMatrix) {
    for (const double a : column) {
      if (!std::isfinite(a)) return false;
    }
  }
  return s.OptType == Direction::kMax || s.OptType == Direction::kMin;
}

// The reason is Chinese: it starts with a line number or a Chinese word,
// never with GLPK's English.
inline bool ReasonIsOurs(const std::string& reason) {
  return !reason.empty() && static_cast<unsigned char>(reason[0]) >= 0x80;
}

inline void FuzzOneImport(const uint8_t* data, size_t size, ModelFileKind kind) {
  const std::string& path = ScratchPath();
  WriteScratch(path, data, size);
  const ImportResult imported = ImportModel(path, kind);
  if (!imported.Ok) {
    Check(ReasonIsOurs(imported.Reason), "a refusal without a Chinese reason");
    return;
  }
  Check(StoreWithinRules(imported.Store), "an imported store breaks the store's rules");
  // What we write of it reads back as the same model (values compared as
  // numbers: GLPK reads a negative zero as 0).
  for (const ModelFileKind out : {ModelFileKind::kCplexLp, ModelFileKind::kFreeMps}) {
    // The texts ExportModel writes, written here without its flush to disk,
    // which would slow the run a hundredfold.
    const std::string text =
        out == ModelFileKind::kCplexLp ? CplexLpText(imported.Store) : FreeMpsText(imported.Store);
    WriteScratch(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const ImportResult back = ImportModel(path, out);
    Check(back.Ok, "our own export was refused");
    Check(back.Notes.empty(), "our own export needed notes");
    Check(back.Store == imported.Store, "export and import changed the model");
  }
}

}  // namespace tarnel::fuzz
