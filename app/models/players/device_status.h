#pragma once

namespace vp {

// Whether a player of the list answers. Only held by the screens, never stored.
enum class DeviceStatus {
    unknown,  // not asked yet
    checking, // a request is running
    online,   // the last request got an answer
    offline,  // the last request failed
};

} // namespace vp
