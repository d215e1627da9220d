// The game library's version text (the application version the game stores as "APP_VERSION").
namespace kestrel {
const char* GameVersion() { return KM_APP_VERSION; }
}  // namespace kestrel
