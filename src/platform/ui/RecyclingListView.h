#pragma once
/// The recycling list view of the UI list package. The core only finds it on an object and hands it to the
/// module, which drives it; the stand-in carries no list behaviour of its own.
#include "platform/core/Component.h"

namespace Engine {

class RecyclingListView final : public Component {};

}  // namespace Engine
