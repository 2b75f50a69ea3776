#pragma once
// How the navigation mesh is built from the walkable geometry. The agent
// values describe the largest walker the mesh is made for: the mesh keeps
// agentRadius away from walls and leaves out spaces lower than agentHeight.
// Slopes are walkable up to agentSlope, but also only while one cell's rise
// stays within a climb: about atan(agentClimb / (2 * cellSize)) (45 degrees
// with the defaults), so a coarser grid gives a flatter limit.

namespace engine {

struct NavMeshBuildSettings {
  float cellSize = 0.2f;              ///< horizontal voxel size, metres (smaller: finer and slower)
  float cellHeight = 0.1f;            ///< vertical voxel size, metres
  float agentRadius = 0.5f;           ///< metres
  float agentHeight = 2.0f;           ///< metres
  float agentClimb = 0.4f;            ///< highest step an agent walks up, metres
  float agentSlope = 45.0f;           ///< steepest walkable slope, degrees [0, 90)
  float minRegionArea = 2.0f;         ///< smaller islands are dropped, square metres
  float mergeRegionArea = 20.0f;      ///< regions smaller than this merge into neighbours, square metres
  float maxEdgeLength = 12.0f;        ///< longest polygon edge along walls, metres
  float maxEdgeError = 1.3f;          ///< how far an outline may stray from the voxels, cells
  float detailSampleDistance = 6.0f;  ///< height sampling spacing, cells (0 skips height detail)
  float detailSampleMaxError = 1.0f;  ///< largest height error of the detail mesh, cell heights
  int maxAgents = 512;                ///< crowd capacity
  float maxAgentRadius = 2.0f;        ///< largest radius of a crowd agent, metres
};

}  // namespace engine
