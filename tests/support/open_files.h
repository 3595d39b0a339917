// The files this process holds open, for the tests that check a writer closes its own.
#pragma once

int OpenFiles();
