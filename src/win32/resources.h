// Resource identifiers shared by skerrow.rc and the window code.
#pragma once

#define SKERROW_ICON 1
// The tool-button images, six side by side in image-index order, at three sizes.
#define SKERROW_TOOLS_16 201
#define SKERROW_TOOLS_16_DISABLED 202
#define SKERROW_TOOLS_24 203
#define SKERROW_TOOLS_24_DISABLED 204
#define SKERROW_TOOLS_32 205
#define SKERROW_TOOLS_32_DISABLED 206
