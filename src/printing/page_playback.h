#pragma once

#include <QString>

class QPainter;

namespace printing {

// Plays a recorded page file onto a painter, stretched over width x height of its coordinates.
// False (nothing drawn) when the file cannot be read.
bool playPage(QPainter &painter, const QString &file, double width, double height);

} // namespace printing
