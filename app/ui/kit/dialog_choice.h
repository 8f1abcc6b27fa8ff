#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>

namespace vp {

// Opens `dialog` and completes with what `choice` reads from it when it is accepted, nothing when
// it is cancelled, dismissed or goes away with its window. The value is read as the dialog
// closes, since the dialog deletes itself before the wait ends.
template <typename Dialog, typename Choice>
auto awaitChoice(Dialog *dialog, Choice choice)
    -> QCoro::Task<std::optional<std::invoke_result_t<Choice, Dialog &>>>
{
    std::optional<std::invoke_result_t<Choice, Dialog &>> result;
    QObject::connect(dialog, &OverlayDialog::accepted, dialog,
                     [dialog, &result, &choice] { result = choice(*dialog); });
    if (co_await dialog->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return result;
}

} // namespace vp
