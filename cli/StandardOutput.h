#pragma once
// Standard output as a destination that can fail like any file: a full disk,
// a closed descriptor. Losing the results must not end in exit status 0.

// At start: a closed standard stream gets /dev/null opened read-only in its
// place, so that no file opened later takes its number (and receives the
// table) and writes to it fail; a write beyond the file-size limit fails with
// its reason instead of killing the process.
void PrepareStandardStreams();

// Puts what was written to standard output out; throws TOutputError naming the
// reason when it could not be written.
void FlushStandardOutput();

// At the end: flushes and closes standard output. Returns status, or the exit
// status of unreadable input when the output was lost (with the message on
// standard error).
int FinishStandardOutput(int status);
