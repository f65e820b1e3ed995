#pragma once
// The display name, the study name and the shortcut-menu caption.

constexpr char kStudyName[] = "Export Quenlor";
