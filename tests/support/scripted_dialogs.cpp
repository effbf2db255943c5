// Out-of-line home of the scripted dialogs, so the support library always has a source.
#include "support/scripted_dialogs.h"
