// CheckIO: the run-time's pending I/O result turned into the program's IOError flag.
#include "pc/check_io.h"

#include "pc/dos.h"
#include "util/text_helpers.h"

void CheckIO() { IOError = pc::TakeIOResult() != 0; }
