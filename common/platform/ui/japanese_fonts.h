#pragma once

// Font names stay as the files store them ("ＭＳ 明朝"); these substitutions
// make them render with the IPA fonts. Call once after the application starts.
void RegisterJapaneseFontSubstitutions();
