// The leak checker of the sanitizer build, told about memory that the system's font configuration keeps for
// the life of the process once a widget has drawn text. It is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
