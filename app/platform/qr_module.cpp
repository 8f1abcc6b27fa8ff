// The QR decoding module: ZXing is loaded with it, when the first camera picture is read.
#include "platform/qr_module.h"

// The reader's texts as UTF-8 std::string rather than std::wstring.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace {

QStringList decode(const QImage &grey)
{
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QStringList texts;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid()) texts.append(QString::fromStdString(result.text()));
    }
    return texts;
}

const vp::QrModuleTable table{&decode};

} // namespace

extern "C" Q_DECL_EXPORT const void *vpQrModule()
{
    return &table;
}
