#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tumbleroo::content {

// For every scene of the source folder whose objects carry box colliders on the "Ground" layer,
// builds the navmesh of that ground (boxes on "Obstruct" and "ObstructBox" are obstacles) and writes
// it next to the built scene as "<scene>.navmesh.bytes". Returns the number of files written.
int BuildSceneNavMeshes(const std::filesystem::path& sceneSources, const std::filesystem::path& sceneOutput,
                        std::vector<std::string>& errors);

}  // namespace tumbleroo::content
