#pragma once

#include <QStandardPaths>
#include <QString>

namespace vp {

// The user's documents folder, behind a seam so tests work in a folder of their own.
class DocumentsFolder
{
  public:
    virtual ~DocumentsFolder() = default;
    virtual QString path() const = 0;
};

class QtDocumentsFolder final : public DocumentsFolder
{
  public:
    QString path() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
};

} // namespace vp
