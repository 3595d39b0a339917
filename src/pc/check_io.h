// CheckIO: the run-time's pending I/O result turned into the program's IOError flag.
#pragma once

// IOError := the pending I/O result of the run-time reported an error (reading resets it).
void CheckIO();
