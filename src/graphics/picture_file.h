#pragma once
// Saving the picture window's bitmap at its own size. The file name's extension picks the
// format: .jpg/.jpeg a JPEG file (the core's libjpeg writer), .png a PNG file, anything else a
// Windows bitmap, the format the save dialog offers first.
#include <QImage>
#include <QString>
#include <string>

namespace korvel::graphics {

// Writes `image` to `path` through a temporary file renamed into place, so a failed write
// leaves an existing file as it was. 0 on success, otherwise an errno value (EINVAL when the
// image could not be encoded).
int savePicture(const QImage& image, const std::string& path);

// The proposed file name for the Atari file `atariName`: blanks removed, the extension
// replaced by "bmp" (PICTURE.PIC gives PICTURE.bmp; a name without extension gets ".bmp").
// A "/" or control character, which a damaged directory entry may hold, becomes "_".
QString defaultPictureName(const std::string& atariName);

}  // namespace korvel::graphics
