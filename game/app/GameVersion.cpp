// The game's version text, shown by --version and written to the log at start.
namespace mossgrove {
const char* GameVersion() { return MOSSGROVE_VERSION; }
}  // namespace mossgrove
