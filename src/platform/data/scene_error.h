#pragma once
// SceneError: bad scene or template data. Thrown by the scene loader and
// caught at the boundary (the scene manager, the app), so a scene with bad
// data never starts half-configured. The text names the file, the object
// path and the field, then says what is wrong and what was expected.

#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string objectPath, std::string field, std::string problem);

    const std::string& file() const { return file_; }
    // "/Terminal/Desk" in the scene being built; empty for file-level errors.
    const std::string& objectPath() const { return objectPath_; }
    // "Seat.price", "links[2].target", "position"...; empty when no field is involved.
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, objectPath_, field_, problem_;
};

}  // namespace engine
