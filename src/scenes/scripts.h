#pragma once

class Scene;

// The scripts that fill the five scenes at every restart.
void FillStage1(Scene& scene);
void FillStage2(Scene& scene);
void FillStage3(Scene& scene);
void FillStaffRoll(Scene& scene);
void FillTitle(Scene& scene);
