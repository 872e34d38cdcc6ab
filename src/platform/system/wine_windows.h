#pragma once
// What a Windows program can tell of Wine when it runs under it.

// Whether this program runs under Wine rather than Windows.
bool underWine();
// Under Wine, whether its host has a GPU render node (/dev/dri/renderD*);
// false on Windows.
bool wineHostHasRenderNode();
