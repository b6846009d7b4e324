#pragma once
// The editor's "Prove": the proof machinery (the automatic player in runs of the game's own
// executable, on a worker thread) started on the level as it stands, and the lines the editor shows
// of it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level_check/level_proof.h"

namespace editor {

/// Starts a proof of `levelText`, the level as it stands, for the level file `levelFile`: the proof
/// is kept beside that file for exactly this content. The runs get `childArgs` first. Nothing where
/// no proof can run (outside the game's own executable, as in a test), and `why` says so.
std::unique_ptr<custom::LevelProof> startProof(const std::filesystem::path& levelFile,
                                               const std::string& levelText,
                                               const std::vector<std::string>& childArgs, std::string& why);

/// The line the editor shows once `proof` has ended, for the level as it stands now (`levelText`):
/// an edit made while the proof ran leaves the level not proven.
std::string proofEndLine(const custom::LevelProof& proof, const std::string& levelText);

/// The proof mark of the level as it stands: "proven" with the best proof's time, or "not proven".
std::string proofMarkText(const std::optional<custom::ProofMark>& mark);

}  // namespace editor
