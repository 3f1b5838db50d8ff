// A low-poly sphere around the camera, drawn at the far plane after the world. The gradient and the glow
// around the sun are worked out per vertex: a full-screen per-pixel sky costs a software
// rasteriser as much as the whole city.
layout(location = 0) in vec3 aPosition;   // unit direction
uniform mat4 uViewRotProj;                 // projection x view rotation (no translation)
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;

void main() {
  vec3 dir = normalize(aPosition);
  float up = dir.y;
  vec3 color;
  if (up >= 0.0)
    color = mix(uSkyHorizon, uSkyTop, pow(up, 0.6));
  else
    color = mix(uSkyHorizon, uSkyGround, clamp(-up * 5.0, 0.0, 1.0));
  float s = max(dot(dir, uSunDir), 0.0);
  color += uSunColor * (pow(s, 16.0) * 0.25);
  vColor = color;
  vec4 p = uViewRotProj * vec4(dir, 1.0);
  gl_Position = p.xyww;
}
