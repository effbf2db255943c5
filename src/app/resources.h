#pragma once

namespace korvel::app {

// Makes the toolbar and window pictures (":/icons/...") available; safe to call more than once.
void registerResources();

}  // namespace korvel::app
