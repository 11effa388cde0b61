/*
 * Builds the text of a SceneError from its four parts and keeps each part for the accessors.
 */
#include "platform/data/scene_error.h"

namespace engine {
namespace {

std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& problem) {
    std::string s = file.empty() ? "<scene text>" : file;
    if (!objectPath.empty()) s += ": object '" + objectPath + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s + ": " + problem;
}

}  // namespace

// The base class is initialised first, so Compose reads the strings before the moves below take
// them.
SceneError::SceneError(std::string file, std::string objectPath, std::string field,
                       std::string problem)
    : std::runtime_error(Compose(file, objectPath, field, problem)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

}  // namespace engine
