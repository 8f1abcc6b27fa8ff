#pragma once

#include <QImage>
#include <QStringList>

namespace vp {

// What the QR decoding module ("qr", with ZXing) offers.
struct QrModuleTable
{
    // The texts of the QR codes found in a Format_Grayscale8 picture. Any thread.
    QStringList (*decode)(const QImage &grey);
};

} // namespace vp

#define VP_QR_MODULE_ENTRY "vpQrModule"
