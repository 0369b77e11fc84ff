#pragma once

#include <string>
#include <vector>

#include "view/molecule_scene.h"

class QPainter;

namespace kestrova {

// Paints a laid-out molecule on a white background, back to front: balls in their element's
// colour with a darker rim and a light spot up to the left (which never covers the ball's centre,
// so the centre shows the element's own colour), sticks in two halves; with `labels` (one per
// atom), each atom's label beside its ball. The window and the picture files share it.
void paintMolecule(QPainter& painter, const ScenePicture& picture,
                   const std::vector<std::string>& labels = {});

}  // namespace kestrova
