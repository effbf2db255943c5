// The pictures are compiled into the korvel_gui library; a static library's resources are
// registered explicitly, or the linker may drop them.
#include "app/resources.h"

#include <QtCore/qglobal.h>

static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace korvel::app {

void registerResources() {
    initIconResources();
}

}  // namespace korvel::app
