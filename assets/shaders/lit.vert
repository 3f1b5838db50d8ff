// World geometry and dynamic meshes. One source for desktop GL 3.3 and ES 3.0:
// the engine puts the #version line (and precision for ES) in front.
// Variants: UNLIT (no sun or ambient), SHADOWS (sun shadow map lookup).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;   // per instance, slots 4..7
layout(location = 8) in vec4 iColor;   // per instance: the material's _Color

uniform mat4 uViewProj;
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec2 uTexScale;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec4 vShadowPos;
#endif

out vec4 vAlbedo;
out vec3 vAmbient;
out vec3 vDiffuse;
out vec2 vUv;
out vec3 vWorldPos;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  gl_Position = uViewProj * world;
  vAlbedo = aColor * iColor;
  vUv = aUv * uTexScale;
#ifdef UNLIT
  vAmbient = vec3(1.0);
  vDiffuse = vec3(0.0);
#else
  // mat3(model) keeps axis-aligned face normals right under any scale, which is what
  // boxes need; the inverse transpose per vertex would cost more than it shows.
  vec3 n = normalize(mat3(iModel) * aNormal);
  vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vDiffuse = uSunColor * max(dot(n, uSunDir), 0.0);
#endif
#ifdef SHADOWS
  vShadowPos = uShadowMatrix * world;
#endif
}
