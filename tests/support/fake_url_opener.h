#pragma once

#include "platform/url_opener.h"

#include <QList>

namespace vp::test {

// A browser that only remembers what it was asked to open.
class FakeUrlOpener final : public UrlOpener
{
  public:
    QList<QUrl> opened;
    // What open() answers: false plays a computer without a browser.
    bool accepts = true;

    bool open(const QUrl &url) override
    {
        opened.append(url);
        return accepts;
    }
};

} // namespace vp::test
