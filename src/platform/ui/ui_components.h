#pragma once
// Registration of the overlay's element components (Canvas, RectElement,
// Image, Text, Button, InputField, WorldLabel) with the scene loader's
// registry, so a scene can describe its HUD; the app calls it once.

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
