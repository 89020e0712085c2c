// Linked into every program of the sanitizer build, so that each runs with these settings whatever
// its environment.

// stdbuf, which the end-to-end helpers start the program with, preloads a library of its own ahead of
// the sanitizer runtime; that order does no harm here.
extern "C" const char* __asan_default_options()
{
	return "verify_asan_link_order=0";
}

extern "C" const char* __ubsan_default_options()
{
	return "print_stacktrace=1";
}
