#pragma once

// glibc lets threads that allocate at the same time use arenas of their own,
// up to eight per processor core, and keeps what an arena once held mapped
// after its threads ended. Every play, still picture and thumbnail starts
// decoding threads afresh, so over a long session those arenas grew to the
// peaks decoders left in them: in a long scripted editing session the process
// held some 450 MB with glibc's default and some 200 MB with four arenas,
// whose freed memory the next decoder reuses.
inline constexpr int mostMallocArenas = 4;

// Call at the start of main(), before any thread is started.
void boundMallocArenas();
